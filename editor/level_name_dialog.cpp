/*
 * Asks for a level name in one message box and reports a refused name in another. Ask and Check do
 * not call each other: the caller joins them through the callbacks.
 */
#include "editor/level_name_dialog.h"

#include "editor/level_store.h"
#include "foundation/localization/sl.h"
#include "foundation/utilities/ks_utilites.h"
#include "ui/dialogs/message_box.h"

void LevelNameDialog::Ask(std::function<void(const std::string& typed)> onTyped) {
    MessageBoxConfig config;
    config.SetText(Sl::GetValue("RenameLevelDialog"));
    config.SetCancel();
    config.HasInput = true;
    config.SetOk(MessageBoxConfig::InputAction(std::move(onTyped)));
    MessageBox::Show(config);
}

void LevelNameDialog::Check(const std::string& typed, std::function<void()> askAgain,
                            const std::function<void(const std::string& name)>& accepted) {
    const LevelStore& store = LevelStore::Current();
    // Corrected before both tests, so "!!!" counts as empty and the existence test sees the name
    // the file would have.
    const std::string name = store.CorrectName(typed);
    std::string refusal;
    if (name.empty()) refusal = Sl::GetValue("LevelEmptyDialog");
    else if (store.CheckLevelExist(name)) refusal = KSUtilites::ToFormat(Sl::GetValue("LevelExistsDialog"), name);
    if (refusal.empty()) {
        accepted(name);
        return;
    }
    MessageBoxConfig config;
    config.SetText(refusal);
    // Runs on closing the message, so the question returns after the player has read it.
    config.OnHideAction = std::move(askAgain);
    MessageBox::Show(config);
}
