#include "engine/base/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Temporary files of atomic writes end in this; ListFiles hides them.
constexpr std::string_view TempSuffix = ".partial";
constexpr std::size_t WriteChunk = std::size_t{64} << 10;
// Temporary names tried when one is taken, before the write gives up.
constexpr int MaxNameAttempts = 8;

struct FilesState {
    std::mutex mutex;
    fs::path dataFolder;  // empty: not chosen yet
    bool chosen = false;       // dataFolder set by SetDataFolder, not made of the names
    std::string organisation;  // of SDL's per-user folder
    std::string application = "game";
    WriteFaultHook faultHook;
};

FilesState& State() {
    static FilesState* state = new FilesState();  // never destroyed: other threads may save at exit
    return *state;
}

std::atomic<std::uint64_t> g_tempCounter{0};

// Names of the temporary files this process is writing now: the sweep leaves them
// alone and removes every other one carrying our pid. A lock of its own, since
// DataFolder sweeps while holding the state's.
struct OpenTemporaries {
    std::mutex mutex;
    std::set<std::string> names;
};

OpenTemporaries& Temporaries() {
    static OpenTemporaries* open = new OpenTemporaries();  // never destroyed: other threads may save at exit
    return *open;
}

// By name alone: the pid, counter and tag make it unique in the process, and one
// folder may be reached by paths that are spelled differently.
bool IsOpenTemporary(const fs::path& path) {
    OpenTemporaries& open = Temporaries();
    std::lock_guard lock(open.mutex);
    return open.names.contains(path.filename().native());
}

// Marks a temporary file as ours while it is written; unmarked when it goes.
class TemporaryMark {
public:
    explicit TemporaryMark(const fs::path& path) : _name(path.filename().native()) {
        OpenTemporaries& open = Temporaries();
        std::lock_guard lock(open.mutex);
        open.names.insert(_name);
    }
    ~TemporaryMark() {
        OpenTemporaries& open = Temporaries();
        std::lock_guard lock(open.mutex);
        open.names.erase(_name);
    }
    TemporaryMark(const TemporaryMark&) = delete;
    TemporaryMark& operator=(const TemporaryMark&) = delete;

private:
    std::string _name;
};

// A part of every temporary name that differs between runs, so an instance that gets
// the pid of a dead one (a fresh pid namespace starts at the same numbers) does not
// meet its leftovers.
const std::string& RunTag() {
    static const std::string tag = [] {
        std::uint64_t bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        bits ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) << 1;
        try {
            std::random_device device;
            bits ^= (static_cast<std::uint64_t>(device()) << 32) | device();
        } catch (const std::exception&) {
            // The clocks alone still differ between runs.
        }
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
        return std::string(text);
    }();
    return tag;
}

// ".<name>.<pid>-<n>-<tag>.partial"; every call gives a new name.
fs::path TemporaryFor(const fs::path& target) {
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(g_tempCounter.fetch_add(1));
    name += '-';
    name += RunTag();
    name += TempSuffix;
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(name) : folder / name;
}

std::string Quote(const fs::path& path) {
    std::string quoted(1, '\'');
    for (char c : path.native()) {
        if (c == '\0') {
            quoted += "\\0";  // a message is read as C text too: a NUL would end it
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string ErrnoText(int error) { return std::strerror(error); }

[[noreturn]] void Fail(std::string_view what, const fs::path& path, std::string_view cause) {
    throw FileError(std::string(what) + " " + Quote(path) + ": " + std::string(cause));
}

// Sets the descriptor to -1 after closing, so a second call on the same variable does nothing.
void CloseQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The pid in a temporary file's name: ".<name>.<pid>-<n>-<tag>.partial", or
// ".<name>.<pid>-<n>.partial" as earlier versions wrote them; 0 when the name is not
// one of ours.
pid_t WriterOf(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(TempSuffix)) return 0;
    name.remove_suffix(TempSuffix.size());
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return 0;
    const std::string_view fields = name.substr(dot + 1);
    const auto dash = fields.find('-');
    if (dash == std::string_view::npos) return 0;
    std::string_view counter = fields.substr(dash + 1);
    const auto tagDash = counter.find('-');
    if (tagDash != std::string_view::npos) {
        const std::string_view tag = counter.substr(tagDash + 1);
        const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
        if (tag.empty() || !std::all_of(tag.begin(), tag.end(), isHex)) return 0;
        counter = counter.substr(0, tagDash);
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (counter.empty() || !std::all_of(counter.begin(), counter.end(), isDigit)) return 0;
    pid_t pid = 0;
    const char* first = fields.data();
    const char* last = fields.data() + dash;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || end != last || pid <= 0) return 0;
    return pid;
}

// Why a write may not replace what stands at `target`; nothing when it is a regular
// file, a symbolic link (the rename replaces the link, not what it points to) or
// missing.
std::optional<std::string> Unreplaceable(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "cannot look at the file: " + ErrnoText(errno);
    }
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return std::nullopt;
    const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                       : S_ISFIFO(info.st_mode) ? "a FIFO"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                       : S_ISCHR(info.st_mode)  ? "a character device"
                       : S_ISBLK(info.st_mode)  ? "a block device"
                                                : "something other than a file";
    return std::string("it is ") + kind + ", not a regular file, and is left as it is";
}

void RefuseUnlessReplaceable(const fs::path& target) {
    if (auto refused = Unreplaceable(target)) Fail("cannot write file", target, *refused);
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it does
// exist but belongs to another user, so its files must stay.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

std::size_t SweepFolder(const fs::path& folder, int depth) {
    std::size_t removed = 0;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        const fs::path& path = it->path();
        if (it->is_symlink(kindError)) continue;
        if (it->is_directory(kindError)) {
            if (depth > 0) removed += SweepFolder(path, depth - 1);
            continue;
        }
        const pid_t pid = WriterOf(path.filename().native());
        if (pid == 0) continue;
        if (pid == ::getpid() ? IsOpenTemporary(path) : IsRunning(pid)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

fs::path Files::DataFolder() {
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    // Empty on first use, after new names, or after SetDataFolder was given an empty path. In each
    // case the folder is made here once and then remembered.
    if (state.dataFolder.empty()) {
        char* pref = SDL_GetPrefPath(state.organisation.c_str(), state.application.c_str());
        if (!pref) throw FileError(std::string("no per-user data folder: ") + SDL_GetError());
        state.dataFolder = fs::path(pref);
        SDL_free(pref);
        // Runs with the mutex held, which works because SweepFolder uses the path it is given and
        // never asks for the data folder.
        SweepFolder(state.dataFolder, 1);
    }
    return state.dataFolder;
}

void Files::SetApplicationNames(const std::string& organisation, const std::string& application) {
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    state.organisation = organisation;
    state.application = application.empty() ? std::string("game") : application;
    // A folder picked by SetDataFolder outlives a change of names; the new names then matter only
    // once that choice is withdrawn.
    if (!state.chosen) state.dataFolder.clear();  // made anew from the names on next use
}

void Files::SetDataFolder(const fs::path& folder) {
    fs::path chosen;
    if (!folder.empty()) {
        std::error_code error;
        // Made absolute now, so a later change of the working directory cannot move the data
        // folder.
        chosen = fs::absolute(folder, error);
        if (error) Fail("cannot use data folder", folder, error.message());
        fs::create_directories(chosen, error);
        if (error) Fail("cannot create data folder", chosen, error.message());
    }
    // Swept before the lock is taken, so other threads do not wait for the disk.
    if (!chosen.empty()) SweepFolder(chosen, 1);
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty path is stored as empty, which makes DataFolder build SDL's folder on its next
    // call.
    state.dataFolder = chosen;
    state.chosen = !chosen.empty();
}

// The NUL check comes first and so covers absolute paths too, while the ".." rule applies to
// relative ones only.
fs::path Files::Resolve(const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) Fail("refused path", path, "it holds a NUL character");
    if (path.is_absolute()) return path;
    for (const fs::path& part : path) {
        // Whole components are compared: "a..b" passes, but "a/../b" is refused although it would
        // stay inside.
        if (part == "..") Fail("refused path", path, "it climbs out of the data folder");
    }
    if (path.empty()) return DataFolder();
    return DataFolder() / path;
}

fs::path Files::DataName(std::string_view name) {
    const fs::path path{std::string(name)};
    if (name.find('\0') != std::string_view::npos) Fail("refused name", path, "it holds a NUL character");
    if (name.empty()) throw FileError("refused name '': a file in the data folder needs a name");
    if (path.has_root_path()) Fail("refused name", path, "only names inside the data folder are taken, not full paths");
    bool namesSomething = false;
    for (const fs::path& part : path) {
        if (part == "..") Fail("refused name", path, "it climbs out of the data folder");
        if (!part.empty() && part != ".") namesSomething = true;
    }
    if (!namesSomething) Fail("refused name", path, "it names the data folder itself");
    return path;
}

std::vector<std::uint8_t> Files::ReadAll(const fs::path& path, std::size_t maxBytes) {
    fs::path file = Resolve(path);
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; the
    // kind is checked on the open descriptor, then reads block as usual.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) Fail("cannot open file", file, ErrnoText(errno));

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close() may overwrite errno.
        int error = errno;
        CloseQuietly(fd);
        Fail("cannot read file", file, ErrnoText(error));
    }
    if (!S_ISREG(info.st_mode)) {
        CloseQuietly(fd);
        Fail("cannot read file", file, "it is not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        int error = errno;
        CloseQuietly(fd);
        Fail("cannot read file", file, ErrnoText(error));
    }
    // Closes the descriptor before throwing, since nothing else would release it.
    auto tooLarge = [&](std::uint64_t size) {
        CloseQuietly(fd);
        throw FileTooLargeError("cannot read file " + Quote(file) + ": " + std::to_string(size) +
                                " bytes is over the limit of " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) tooLarge(static_cast<std::uint64_t>(info.st_size));

    // The size is a hint only: the file may grow while we read, so the limit is
    // checked again against what actually arrives.
    std::vector<std::uint8_t> bytes;
    // Reserved only after the limit check, so a huge file cannot cause a huge allocation here.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[WriteChunk];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            CloseQuietly(fd);
            Fail("cannot read file", file, ErrnoText(error));
        }
        if (got == 0) break;
        // Checked before the bytes are added, so the vector never grows past the limit. With a
        // limit of 100 and 90 bytes held, a read of 20 throws with the size 110.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) tooLarge(bytes.size() + static_cast<std::size_t>(got));
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    CloseQuietly(fd);
    return bytes;
}

std::string Files::ReadText(const fs::path& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes = ReadAll(path, maxBytes);
    return std::string(bytes.begin(), bytes.end());
}

void Files::WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = Resolve(path);
    if (target.filename().empty()) Fail("cannot write file", target, "the path names no file");
    const fs::path folder = target.parent_path();
    // Checked before anything is written and again just before the rename: a rename
    // would put the file in place of a device node or a FIFO that others rely on.
    RefuseUnlessReplaceable(target);

    WriteFaultHook hook;
    {
        FilesState& state = State();
        std::lock_guard lock(state.mutex);
        hook = state.faultHook;
    }
    std::size_t written = 0;
    auto injected = [&](WriteStage stage) { return hook && hook(stage, written); };

    fs::path temp;
    std::optional<TemporaryMark> mark;
    int fd = -1;
    bool created = false;
    auto fail = [&](std::string_view cause) {
        CloseQuietly(fd);
        if (created) ::unlink(temp.c_str());
        Fail("cannot write file", target, cause);
    };

    if (injected(WriteStage::Open)) fail("injected failure while creating the temporary file");
    // A name that is taken belongs to nobody alive (the sweep spares only live ones),
    // but it is never opened over: the next name is tried.
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        temp = TemporaryFor(target);
        mark.emplace(temp);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0) fail("cannot create temporary file " + Quote(temp) + ": " + ErrnoText(errno));
    created = true;

    while (written < bytes.size()) {
        if (injected(WriteStage::Write)) fail("injected failure while writing");
        std::size_t chunk = std::min(WriteChunk, bytes.size() - written);
        ssize_t put = ::write(fd, bytes.data() + written, chunk);
        if (put < 0) {
            if (errno == EINTR) continue;
            fail(ErrnoText(errno));
        }
        written += static_cast<std::size_t>(put);
    }

    if (injected(WriteStage::Flush)) fail("injected failure while flushing");
    if (::fsync(fd) != 0) fail("cannot flush: " + ErrnoText(errno));
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) fail("cannot close: " + ErrnoText(errno));

    if (injected(WriteStage::Rename)) fail("injected failure while renaming");
    if (auto refused = Unreplaceable(target)) fail(*refused);
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("cannot replace the file: " + ErrnoText(errno));

    // The rename itself reaches the disk only once the folder is synced; failing
    // here leaves a whole file either way, so it is not an error.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void Files::WriteText(const fs::path& path, std::string_view text) {
    WriteAll(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(Resolve(path), error);
}

bool Files::Delete(const fs::path& path) {
    fs::path file = Resolve(path);
    std::error_code error;
    // A missing file gives false without an error; a folder that still has contents sets the error
    // and throws.
    bool removed = fs::remove(file, error);
    if (error) Fail("cannot delete", file, error.message());
    return removed;
}

void Files::CreateFolder(const fs::path& path) {
    fs::path folder = Resolve(path);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Fail("cannot create folder", folder, error.message());
}

std::vector<std::string> Files::ListFiles(const fs::path& folder, std::string_view extension) {
    fs::path dir = Resolve(folder);
    std::string suffix(extension);
    if (!suffix.empty() && suffix.front() != '.') suffix.insert(suffix.begin(), '.');

    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return names;
        Fail("cannot list folder", dir, error.message());
    }
    // A failed increment turns the iterator into the end one and leaves the error set, so the loop
    // stops and the check after it throws rather than returning a partial list.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (name.ends_with(TempSuffix)) continue;
        // The name must be longer than the suffix, so a file called just ".rpl" is not listed for
        // "rpl".
        if (!suffix.empty() && (name.size() <= suffix.size() || !name.ends_with(suffix))) continue;
        names.push_back(std::move(name));
    }
    if (error) Fail("cannot list folder", dir, error.message());
    // Plain byte order: "save10" comes before "save2", and capitals before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

void Files::Rename(const fs::path& from, const fs::path& to) {
    fs::path source = Resolve(from);
    fs::path target = Resolve(to);
    std::error_code error;
    fs::rename(source, target, error);
    if (error) Fail("cannot rename", source, "to " + Quote(target) + ": " + error.message());
}

std::chrono::system_clock::time_point Files::GetFileTime(const fs::path& path) {
    fs::path file = Resolve(path);
    std::error_code error;
    fs::file_time_type time = fs::last_write_time(file, error);
    if (error) Fail("cannot read the time of", file, error.message());
    // The file clock may count from another epoch and in finer steps than the system clock, so the
    // time is converted and then cast.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
}

namespace {

// "<path>.unreadable-<date>-<time>", with "-2", "-3"... when that is taken.
fs::path AsideName(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.native() + ".unreadable-" + stamp;
    fs::path aside = base;
    for (int n = 2; Files::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

}  // namespace

fs::path Files::KeepAside(const fs::path& path) {
    const fs::path aside = AsideName(path);
    Rename(path, aside);
    return aside;
}

fs::path Files::KeepCopyAside(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path aside = AsideName(path);
    WriteAll(aside, bytes);
    return aside;
}

std::size_t Files::RemoveStaleTemporaryFiles(const fs::path& folder) { return SweepFolder(Resolve(folder), 1); }

void Files::SetWriteFaultHook(WriteFaultHook hook) {
    FilesState& state = State();
    std::lock_guard lock(state.mutex);
    // Takes effect for writes that start later; one already under way keeps the copy it took.
    state.faultHook = std::move(hook);
}

}  // namespace engine
