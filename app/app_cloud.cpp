// App's cloud saves: the sign-in at start-up, the decision between a downloaded record
// and the device's, and the upload after every local save.
#include <cstdlib>
#include <utility>

#include "app/app.h"
#include "app/gpgs.h"
#include "app/loading.h"
#include "engine/base/log.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/game_data/game_data_service.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/utilities/ks_utilites.h"
#include "ui/dialogs/message_box.h"

namespace {

// The two records differ "enough" from this many seconds of play time on.
constexpr std::int32_t CloudConflictSeconds = 15;

struct CloudState {
    bool isGPGSLogining = false;
    std::shared_ptr<PlayerData> cloudPlayerData;
    // The conflict question is on screen.
    bool isDeciding = false;
    // A local save came while the sign-in's read or the question was pending; its
    // upload waits for the decision, or it would replace the copy being decided on.
    bool isUploadHeld = false;
};

CloudState& C();

// The question was put but is no longer waiting for the player: neither on screen
// nor queued behind another box. MessageBox::Hide drops both without running a
// callback, and a box that is gone takes its question with it; either way nothing
// was answered, so the device record stays and uploads follow the usual rule again.
bool IsQuestionGoneUnanswered() {
    if (!C().isDeciding) return false;
    return !MessageBox::Exists() || (!MessageBox::IsVisible() && MessageBox::QueuedCount() == 0);
}

// Uploads wait from the sign-in until the downloaded record has been decided.
bool IsCloudUnsettled() {
    if (IsQuestionGoneUnanswered()) {
        // The save asking now carries the newest record: a held one goes up with it.
        C().isDeciding = false;
        C().isUploadHeld = false;
    }
    return C().isGPGSLogining || C().cloudPlayerData || C().isDeciding;
}

CloudState& C() {
    static CloudState state;
    return state;
}

void UploadCached() {
    const auto cached = BaseGameData<PlayerData>::Cached();
    if (!cached) return;
    auto bytes = GameDataService::Serialize(cached.get());
    if (!bytes) return;
    GPGS::SaveGameData(std::move(*bytes), GPGS::PlayedTime(cached->PlayedTime()));
}

// The decision kept the device record: a save held meanwhile uploads now, under the
// usual rule.
void ReleaseHeldUpload() {
    if (!std::exchange(C().isUploadHeld, false)) return;
    const auto cached = BaseGameData<PlayerData>::Cached();
    if (cached) App::UploadPlayerData(*cached, GameDataService::Serialize(cached.get()));
}

void OnCloudBytes(GPGS::Status status, const std::vector<std::uint8_t>& bytes) {
    C().isGPGSLogining = false;
    if (status != GPGS::Status::Success) {
        ReleaseHeldUpload();
        return;
    }
    std::vector<std::uint8_t> copy = bytes;  // the decoder reverses its input in place
    std::shared_ptr<PlayerData> cloud = copy.empty() ? nullptr : GameDataService::Deserialize<PlayerData>(copy);
    if (!cloud) {
        // Nothing usable in the cloud (a new saved game, or bytes that do not decode):
        // the device record is kept and becomes the cloud copy.
        if (!bytes.empty()) engine::Log::Warning("App: the cloud record does not decode; the device record is kept");
        C().isUploadHeld = false;
        UploadCached();
        return;
    }
    // Outside bytes like the device file: their values are brought into range before
    // the player is shown them or chooses them.
    cloud->CheckProperties();
    C().cloudPlayerData = std::move(cloud);
}

}  // namespace

std::string App::PlayerName() { return GPGS::UserDisplayName(); }

bool App::HasCloudPlayerData() { return C().cloudPlayerData != nullptr; }

bool App::IsGPGSLogining() { return C().isGPGSLogining; }

void App::GPGSLogin(std::function<void()> onLogin) {
    if (GPGS::IsLogined() || C().isGPGSLogining) return;
    C().isGPGSLogining = true;
    GPGS::Login(true, [onLogin = std::move(onLogin)](bool success) {
        if (!success) {
            C().isGPGSLogining = false;
            return;
        }
        GPGS::LoadGameData([](GPGS::Status status) {
            if (status != GPGS::Status::Success) {
                C().isGPGSLogining = false;
                ReleaseHeldUpload();
                return;
            }
            GPGS::ReadGameDataBytes(&OnCloudBytes);
        });
        // The level server is contacted only after a successful sign-in; the online
        // layer installs the connection as StartupHooks::afterSignIn.
        if (onLogin) onLogin();
    });
}

void App::CheckCloudSave() {
    if (IsQuestionGoneUnanswered()) {
        C().isDeciding = false;
        ReleaseHeldUpload();
    }
    std::shared_ptr<PlayerData> cloud = std::move(C().cloudPlayerData);
    C().cloudPlayerData = nullptr;
    if (!cloud) return;
    const auto device = BaseGameData<PlayerData>::Cached();
    if (!device) {
        ReleaseHeldUpload();
        return;
    }
    // The same record on both sides is no conflict, whatever its play time (a new
    // player's first upload has none yet).
    if (*cloud == *device ||
        (cloud->PlayedTime() >= 1 &&
         std::abs(static_cast<std::int64_t>(cloud->PlayedTime()) - device->PlayedTime()) < CloudConflictSeconds)) {
        ReleaseHeldUpload();
        return;
    }
    // Without a box to ask in, nothing is decided and the usual rule applies.
    C().isDeciding = MessageBox::Exists();
    if (!C().isDeciding) ReleaseHeldUpload();
    MessageBoxConfig config;
    config.SetHeader(Sl::GetValue("DCloudData"))
        .SetText(KSUtilites::ToFormat(Sl::GetValue("DCloudDataText"), cloud->ToString(), device->ToString()))
        .SetOk(Sl::GetValue("Cloud"),
               [cloud] {
                   // Saved while still deciding, so the save's own upload (which a
                   // longer cloud play time would refuse) waits; the chosen record is
                   // then committed to the cloud whatever its play time, or the device's
                   // copy would stay there and the question come back next start.
                   BaseGameData<PlayerData>::Save(*cloud);
                   C().isDeciding = false;
                   C().isUploadHeld = false;
                   UploadCached();
                   Loading::Load("Menu");
               })
        .SetCancel(Sl::GetValue("Device"), [] {
            C().isDeciding = false;
            C().isUploadHeld = false;
            UploadCached();
        });
    MessageBox::Show(config);
}

void App::UploadPlayerData(const PlayerData& data, const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) return;
    if (IsCloudUnsettled()) {
        C().isUploadHeld = true;
        return;
    }
    if (!GPGS::GameData()) return;
    if (GPGS::GameData()->totalPlayedSeconds <= data.PlayedTime())
        GPGS::SaveGameData(*bytes, GPGS::PlayedTime(data.PlayedTime()));
}

void App::ResetCloud() { C() = CloudState{}; }
