/*
 * Decides whether the consent prompt is needed, shows it, and wires its two buttons. Agreeing
 * notifies the OnCompleted listeners, writes the preference and hides the object.
 */
#include "game/services/GDPR.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/services/OrvikSDKSettings.h"

namespace OrvikSDK::Internal::GDPR {

bool GDPR::IsAlreadyAsked() {
    // A preference that was never written reads as 0, which counts as not asked; agreeing writes
    // 1.
    return engine::PlayerPrefs::GetInt(SaveName, 0) > 0;
}

void GDPR::Ask() {
    if (IsAlreadyAsked() || !OrvikSDKSettings::Load().WithGDRP) {
        engine::Destroy(this);
        return;
    }
    gameObject()->SetActive(true);
}

void GDPR::Start() {
    if (_continueButton)
        _continueButton->onClick.Add(this, &GDPR::OnAgreeButtonClicked);
    if (_privacyPolicyButton)
        _privacyPolicyButton->onClick.Add(this, &GDPR::OpenPrivacyLink);
}

void GDPR::OnAgreeButtonClicked() {
    // Listeners run before consent is written, so IsAlreadyAsked still returns false inside them
    // on a first agreement.
    OnCompleted.Invoke();
    engine::PlayerPrefs::SetInt(SaveName, 1);
    // Consent is kept at once: a run cut short afterwards must not ask again.
    engine::PlayerPrefs::Save();
    Close();
}

void GDPR::OpenPrivacyLink() {
    const std::string& link = OrvikSDKSettings::Load().PrivacyLink;
    // The link comes from the settings; one that fails this test is logged and the prompt stays
    // usable.
    if (!engine::Application::IsWebAddress(link)) {
        engine::Debug::LogWarning("PrivacyLink: \"" + link +
                                  "\" is not an http or https address; not opened");
        return;
    }
    engine::Application::OpenURL(link);
}

void GDPR::Close() {
    gameObject()->SetActive(false);
}

} // namespace OrvikSDK::Internal::GDPR
