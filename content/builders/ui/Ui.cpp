#include "content/builders/ui/Ui.h"

namespace content::ui {

void Register() {}

void BuildGameInterface() {}

} // namespace content::ui
