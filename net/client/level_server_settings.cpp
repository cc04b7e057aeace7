/*
 * Reads the server endpoint from an optional JSON file over a copy of the caller's defaults.
 * Trouble with the file as a whole returns that copy untouched, while address and port are then
 * judged separately, so one bad entry does not discard the other.
 */
#include "net/client/level_server_settings.h"

#include <asio/ip/address.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/json_nesting.h"
#include "engine/base/log.h"

namespace {

constexpr std::size_t MaxSettingsBytes = 64 * 1024;

void Complain(const std::string& what) {
    engine::Log::Error(std::string("NetClient: ") + LevelServerSettings::FileName + ": " + what);
}

}  // namespace

LevelServerSettings LevelServerSettings::Load(const LevelServerSettings& defaults) {
    LevelServerSettings settings = defaults;
    nlohmann::json json;
    try {
        if (!engine::Files::Exists(FileName)) {
            return settings;
        }
        const std::string text = engine::Files::ReadText(FileName, MaxSettingsBytes);
        if (!engine::JsonNestingWithin(text, 8)) {
            throw std::runtime_error("nested too deep");
        }
        json = nlohmann::json::parse(text);
        if (!json.is_object()) {
            throw std::runtime_error("not a JSON object");
        }
    } catch (const std::exception& error) {
        Complain(std::string(error.what()) + "; using " + settings.Address + ":" + std::to_string(settings.Port));
        return settings;
    }
    if (const auto address = json.find("address"); address != json.end()) {
        asio::error_code invalid;
        if (address->is_string()) {
            asio::ip::make_address(address->get<std::string>(), invalid);
        }
        // A value that is not a string never reaches make_address, which leaves the error code
        // clear; the type is therefore tested again here.
        if (!address->is_string() || invalid) {
            Complain("\"address\" " + address->dump() + " is not an IP address literal; using " + settings.Address);
        } else {
            settings.Address = address->get<std::string>();
        }
    }
    if (const auto port = json.find("port"); port != json.end()) {
        // The type test comes first, so get is not called on a string or an object. The text
        // "1111" and the number 1111.0 are both refused, as neither is a JSON integer.
        if (!port->is_number_integer() || port->get<std::int64_t>() < 1 || port->get<std::int64_t>() > 65535) {
            Complain("\"port\" " + port->dump() + " is not 1 to 65535; using " + std::to_string(settings.Port));
        } else {
            settings.Port = static_cast<int>(port->get<std::int64_t>());
        }
    }
    return settings;
}
