/*
 * Builds level requests and keeps the last one handed over in a function-level static, which
 * reading does not clear.
 */
#include "gameplay/run/run_request.h"

#include "foundation/custom_level/custom_level.h"

RunRequest RunRequest::BuiltIn(std::string name) {
    RunRequest request;
    request.LevelName = std::move(name);
    return request;
}

RunRequest RunRequest::Custom(std::shared_ptr<::CustomLevel> level, bool isOnline) {
    RunRequest request;
    request.LevelName = "Custom";
    request.CustomLevel = std::move(level);
    request.IsOnlineLevel = isOnline;
    return request;
}

// Replaces the whole request, so no custom level stays behind from an earlier one.
void RunRequest::Hand(RunRequest request) { Pending() = std::move(request); }

RunRequest& RunRequest::Pending() {
    static RunRequest pending;
    return pending;
}
