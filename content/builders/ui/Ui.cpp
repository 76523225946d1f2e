#include "content/builders/ui/Ui.h"

namespace content::ui {

void Register() {}

} // namespace content::ui
