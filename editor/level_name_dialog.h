#pragma once
// The question for a level's name, shared by the editor's rename and the list's new level.

#include <functional>
#include <string>

/// Asks for a name with the message box, and checks a typed one the way level files are
/// named: only letters, digits and blanks are kept; an empty name or one a level file
/// already has is refused with its message, after which the question comes back.
class LevelNameDialog {
public:
    LevelNameDialog() = delete;

    /// Shows "RenameLevelDialog" with a text input and Cancel; OK hands the text to `onTyped`.
    static void Ask(std::function<void(const std::string& typed)> onTyped);
    /// Corrects `typed`; refuses an empty or taken name (the message's closing runs
    /// `askAgain`), else calls `accepted` with the corrected name at once.
    static void Check(const std::string& typed, std::function<void()> askAgain,
                      const std::function<void(const std::string& name)>& accepted);
};
