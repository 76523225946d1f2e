#pragma once
// The consent prompt of the loading scene. The player agrees with the continue button (there is
// no decline); the privacy button opens the privacy page. Consent is kept in the preference
// "GDPR" so the prompt is shown once.
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Button;
}

namespace OrvikSDK::Internal::GDPR {

class GDPR : public engine::Component {
public:
    static constexpr std::string_view SaveName = "GDPR";

    engine::Action<> OnCompleted;
    // Authored.
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _privacyPolicyButton;

    static bool IsAlreadyAsked();
    // Shows the prompt, unless consent is recorded or the settings ask for none (then this
    // component removes itself).
    void Ask();
    void OnAgreeButtonClicked();
    // Only http and https addresses are opened, by the platform's URL opener.
    void OpenPrivacyLink();
    void Close();

    void Start() override;
};

} // namespace OrvikSDK::Internal::GDPR
