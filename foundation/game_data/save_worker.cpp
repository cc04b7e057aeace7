#include "foundation/game_data/save_worker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace {

struct Job {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    // For the files of one group: how many of it follow this one (skipped when it
    // fails), and who is told of a failure; empty for a lone write.
    std::size_t followers = 0;
    std::function<void(const std::exception&)> failed;
};

class Writer {
public:
    ~Writer() {
        // At exit every queued record still reaches the disk.
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Write(std::vector<Job> jobs) {
        {
            std::lock_guard lock(_mutex);
            for (Job& job : jobs) _queue.push_back(std::move(job));
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_all();
    }

    std::optional<std::vector<std::uint8_t>> Pending(const std::filesystem::path& path) {
        std::lock_guard lock(_mutex);
        for (auto it = _queue.rbegin(); it != _queue.rend(); ++it)
            if (it->path == path) return it->bytes;
        return std::nullopt;
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queue.empty(); });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping with nothing left to write
            // The job stays queued while it is written, so Pending still finds its
            // bytes; a deque keeps it in place while others are queued behind it.
            const Job& job = _queue.front();
            lock.unlock();
            bool failed = false;
            try {
                engine::Files::WriteAll(job.path, job.bytes);
            } catch (const std::exception& error) {
                failed = true;
                if (job.failed) job.failed(error);
                else engine::Log::Exception(error);
            }
            lock.lock();
            const std::size_t skip = failed ? job.followers : 0;
            _queue.pop_front();
            for (std::size_t i = 0; i < skip && !_queue.empty(); ++i) _queue.pop_front();
            if (_queue.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _queue;  // oldest first; the front is being written
    bool _stop = false;
    std::thread _thread;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

void SaveWorker::Write(std::filesystem::path path, std::vector<std::uint8_t> bytes) {
    std::vector<Job> jobs;
    jobs.push_back({std::move(path), std::move(bytes)});
    TheWriter().Write(std::move(jobs));
}

void SaveWorker::WriteInOrder(std::vector<File> files, std::function<void(const std::exception&)> failed) {
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < files.size(); ++i)
        jobs.push_back({std::move(files[i].Path), std::move(files[i].Bytes), files.size() - 1 - i, failed});
    TheWriter().Write(std::move(jobs));
}

std::optional<std::vector<std::uint8_t>> SaveWorker::Pending(const std::filesystem::path& path) {
    return TheWriter().Pending(path);
}

void SaveWorker::WaitIdle() { TheWriter().WaitIdle(); }
