// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRun.h"

#include "FailureReason.h"
#include "OutputFile.h"
#include "OutputName.h"
#include "OutputRules.h"
#include "RunRequest.h"
#include "SyncFiles.h"
#include "SyncHash.h"
#include "SyncPlaylist.h"
#include "TaskThreads.h"

extern "C" {
#include <libavutil/error.h>
}

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

// The enumerator's value is the index, so the words must stand in the enum's order, and a new
// outcome needs its word here or the lookup reads past the array.
const char* syncOutcomeWord(SyncOutcome outcome) {
    static const char* const words[] = {"not-done", "done", "failed", "stopped", "left-alone"};
    return words[static_cast<std::size_t>(outcome)];
}

namespace {

constexpr const char* kStagingPrefix = ".sorvanta-sync.";

// The actions that count towards workTotal; each of them must reach Impl::end() once for workDone
// to catch up with it.
bool doesWork(SyncAction action) {
    return action != SyncAction::Keep && action != SyncAction::Stale &&
           action != SyncAction::LeftAlone;
}

// The actions that make a file: run() gives each a pending entry and a staging name. A deletion
// needs neither.
bool writes(SyncAction action) {
    return doesWork(action) && action != SyncAction::Delete;
}

// The hidden name an output is written under until it is whole.
std::string stagingNameOf(const std::string& output) {
    // Rock/a.mp3 is staged as Rock/.sorvanta-sync.a.mp3. Staging in the output's own folder lets a
    // plain rename finish the job, without a copy across file systems.
    return syncJoined(syncFolderOf(output), kStagingPrefix + fileNameOf(output));
}

// True while `path` holds the bytes `entry` says the sync wrote.
bool stillAsWritten(const std::string& path, const SyncEntry& entry) {
    // The cheap checks come first: a missing file or another size settles it as changed, and an
    // equal size and time as unchanged. Only an equal size with another time costs a read of the
    // whole file, so a file that was merely touched still counts as the sync's.
    const std::optional<SyncFileState> now = syncFileState(path);
    if (!now || now->size != entry.outputSize)
        return false;
    if (now->time == entry.outputTime)
        return true;
    const std::optional<std::uint64_t> hash = hashFile(path);
    return hash && *hash == entry.outputHash;
}

// Creates `path`, never over a file: the run's own leftovers were cleared at its start, so
// one found there now is not known to be the sync's.
int createNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Copies `from` into the new file `to`, hashing what it writes; 0 or an errno.
int copyFile(const std::string& from, const std::string& to, std::uint64_t& hash,
             const std::function<bool()>& stopped) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return errno;
    const int out = createNew(to);
    if (out < 0) {
        // Kept before close(), which may set errno itself.
        const int error = errno;
        ::close(in);
        return error;
    }
    SyncHasher hasher;
    std::vector<char> buffer(1 << 20);
    int error = 0;
    for (;;) {
        // Asked before each block of at most 1 MiB, so a stop takes effect within a file too.
        // ECANCELED is how copy() tells a stop from a failure.
        if (stopped()) {
            error = ECANCELED;
            break;
        }
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // Zero is the end of the file and leaves `error` at 0; a negative count has just set it.
        if (got <= 0)
            break;
        hasher.add(buffer.data(), static_cast<std::size_t>(got));
        if ((error = syncWriteAll(out, buffer.data(), static_cast<std::size_t>(got))) != 0)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only on close, so its result counts, but it does not
    // hide an earlier error.
    if (::close(out) != 0 && error == 0)
        error = errno;
    // A broken copy is removed here, so a caller that gets an error has no staging file to clear.
    if (error != 0)
        ::unlink(to.c_str());
    hash = hasher.value();
    return error;
}

int writeText(const std::string& to, const std::string& text) {
    const int out = createNew(to);
    if (out < 0)
        return errno;
    int error = syncWriteAll(out, text.data(), text.size());
    if (::close(out) != 0 && error == 0)
        error = errno;
    // As in copyFile(): on an error nothing stays under the staging name.
    if (error != 0)
        ::unlink(to.c_str());
    return error;
}

bool processAlive(long process) {
    // Signal 0 sends nothing and only tests that the process exists; EPERM means that it does but
    // belongs to another user. Zero and negative numbers are ruled out first because kill() takes
    // them for process groups.
    return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

// The destination's lock, released however the run ends (an early end included: a lock
// left held would refuse every later sync of the destination in this process).
struct DestinationLock {
    int fd = -1;
    bool take(const std::string& root) {
        // The lock is on the folder itself, so no lock file is left in the destination. When
        // flock() refuses, `fd` stays open, and that is how run() tells a destination in use from
        // one it cannot open.
        fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    void release() {
        // May be called again: run() releases before it reports the end, and the destructor then
        // finds -1 and does nothing.
        if (fd < 0)
            return;
        ::flock(fd, LOCK_UN);
        ::close(fd);
        fd = -1;
    }
    ~DestinationLock() { release(); }
};

} // namespace

// What the run's thread works with besides the results.
struct SyncRun::Impl {
    SyncRun& run;
    SyncManifest manifest;
    std::string manifestPath;
    // Not recursive: place() and dropPending() take it themselves and must be called without it,
    // while end(), saveNow() and saveSoon() do not take it.
    std::mutex mutex; // the manifest, the results, the save clock, onItemEnded
    std::chrono::steady_clock::time_point lastSave = std::chrono::steady_clock::now();
    // The manifest has changes that are not on disk yet; run() looks at it for the last save.
    bool dirty = false;
    // Filled by place() and remove(), read by removeEmptiedFolders() once both are through.
    std::set<std::string> emptiedFolders; // relative folders a removal may have emptied

    explicit Impl(SyncRun& run) : run(run) {}

    const std::string& root() const { return run.planned.destinationRoot; }
    std::string path(const std::string& relative) const { return syncJoined(root(), relative); }
    // Either flag ends the run: stop() sets both, but the engine's may also be set directly.
    bool stopping() const { return run.stopAsked.load() || run.engine.stopRequested.load(); }

    void saveNow() {
        // The first error is the one kept, as later ones tend to follow from it.
        if (const int error = manifest.save(manifestPath); error != 0) {
            if (run.runError.empty())
                run.runError =
                    "cannot write the manifest " + manifestPath + ": " + std::strerror(error);
            // Outputs it could not list would be taken for the user's: make no more.
            run.stop();
        }
        dirty = false;
        lastSave = std::chrono::steady_clock::now();
    }
    // Saves at most once per saveEvery, so that many small files do not each rewrite the whole
    // manifest. What is held back goes out with a later save, at the latest with the one at the
    // end of run().
    void saveSoon() {
        dirty = true;
        if (std::chrono::steady_clock::now() - lastSave >= run.saveEvery)
            saveNow();
    }

    // Under the mutex.
    void end(std::size_t item, SyncOutcome outcome, std::string output = {},
             std::string reason = {}) {
        // The result is complete before the count rises and the callback is told. The callback
        // runs on whichever thread ended the item and with the mutex held, so it must not wait for
        // another item to end.
        SyncItemResult& result = run.itemResults[item];
        result.outcome = outcome;
        result.output = std::move(output);
        result.reason = std::move(reason);
        run.workDone.fetch_add(1);
        if (run.onItemEnded)
            run.onItemEnded(item);
    }

    // Built afresh from the plan each time, so the entry that run() puts in the manifest and the
    // one that place() or dropPending() takes out describe the same item. The process number tells
    // a later run whose leftovers these are.
    SyncEntry pendingOf(std::size_t item) const {
        SyncEntry pending = run.planned.items[item].entry;
        pending.pending = true;
        pending.staging = stagingNameOf(run.planned.items[item].output);
        pending.process = ::getpid();
        return pending;
    }

    // A written file under its staging name takes the output's name: in place of the old
    // output only while that still holds what the sync wrote, otherwise never over a file.
    void place(std::size_t index, const std::string& staged, const std::string& output) {
        const SyncItem& item = run.planned.items[index];
        // Read back from the disk before the mutex is taken, so that hashing a large file does not
        // hold up the other threads.
        const std::optional<std::uint64_t> hash = hashFile(staged);
        std::lock_guard lock(mutex);
        // The pending entry goes and the finished one comes under one lock, so no save from
        // another thread can fall between them.
        manifest.remove(pendingOf(index));
        if (!hash) {
            ::unlink(staged.c_str());
            end(index, SyncOutcome::Failed, {}, "cannot read back what was written");
            saveSoon();
            return;
        }
        // Stays null for a new output, and also when the manifest no longer lists the one to be
        // replaced. The staged file is then placed like a new one, not over a file.
        const SyncEntry* old = nullptr;
        if (!item.replaces.empty())
            if (const auto it = manifest.entries.find(item.replaces); it != manifest.entries.end())
                old = &it->second;
        // Checked just before the replacement, not only when planning: the file may have been
        // edited while the conversion ran. The new version is thrown away and the entry dropped,
        // so that the file counts as the user's from here on.
        if (old && !stillAsWritten(path(item.replaces), *old)) {
            ::unlink(staged.c_str());
            manifest.entries.erase(item.replaces);
            end(index, SyncOutcome::LeftAlone, item.replaces, "changed since the sync wrote it");
            // At once: a pending entry left on disk would make a later run take the user's
            // file for one this run wrote.
            saveNow();
            return;
        }
        const std::string target = path(output);
        int error = 0;
        // With the same name, rename() swaps the new file in as one step, and a player sees either
        // the old output or the new one, whole.
        if (old && item.replaces == output) {
            if (::rename(staged.c_str(), target.c_str()) != 0)
                error = errno;
        } else {
            PlaceRequest request;
            request.from = staged;
            request.startName = target;
            // A taken name is reported as gaveUp instead of being worked around, because the
            // output must have the planned name for the manifest and the playlists.
            request.takenGivesUp = true;
            const Placement placed = placeUnderFreeName(request);
            if (placed.gaveUp) {
                ::unlink(staged.c_str());
                end(index, SyncOutcome::LeftAlone, output,
                    "a file the sync did not write is in the way");
                saveSoon();
                return;
            }
            // The placement reports FFmpeg's negative codes; strerror() below needs the plain
            // errno.
            error = placed.error < 0 ? AVUNERROR(placed.error) : 0;
            // When the name changed, say from a.mp3 to a.opus, the old output is removed only
            // after the new one is in place, so a failure leaves the listener with the old file.
            if (error == 0 && old) {
                ::unlink(path(item.replaces).c_str());
                manifest.entries.erase(item.replaces);
                emptiedFolders.insert(syncFolderOf(item.replaces));
            }
        }
        // The old output and its manifest entry are both still there at this point, so the next
        // plan can try again.
        if (error != 0) {
            ::unlink(staged.c_str());
            end(index, SyncOutcome::Failed, {}, std::strerror(error));
            saveSoon();
            return;
        }
        // The plan supplied the source's state and the settings; the name, size, time and hash are
        // those of the file as it now lies in the destination, which stillAsWritten() compares
        // with later.
        SyncEntry entry = item.entry;
        entry.output = output;
        const std::optional<SyncFileState> now = syncFileState(target);
        entry.outputSize = now ? now->size : -1;
        entry.outputTime = now ? now->time : 0;
        entry.outputHash = *hash;
        manifest.put(entry);
        end(index, SyncOutcome::Done, output);
        saveSoon();
    }

    // Ends an item that placed nothing. Only the pending entry is removed: an older output of the
    // same source keeps its file and its entry.
    void dropPending(std::size_t index, SyncOutcome outcome, std::string reason = {}) {
        std::lock_guard lock(mutex);
        manifest.remove(pendingOf(index));
        end(index, outcome, {}, std::move(reason));
        saveSoon();
    }

    void cleanLeftovers() {
        for (const SyncEntry& pending : run.planned.leftovers) {
            // The staging file and its partial go whoever made them: the destination's lock is
            // held, so no other sync is writing here.
            const std::string staging = path(pending.staging);
            ::unlink(staging.c_str());
            ::unlink(partialNameOf(staging).c_str());
            // A living process may be using the engine for something else in this folder, so its
            // files are left. This process's own number passes, since no conversion of this run
            // has begun yet.
            if (processAlive(pending.process) && pending.process != ::getpid())
                continue;
            // The engine's own hidden files of the killed run's process in that folder.
            const std::string folder = path(syncFolderOf(pending.staging));
            // For process 4711 this matches names that begin with .sorvanta-4711- and end with
            // .part. The closing dash keeps process 47110 out.
            const std::string prefix = ".sorvanta-" + std::to_string(pending.process) + "-";
            if (DIR* dir = ::opendir(folder.c_str())) {
                // Names are collected first and removed after closedir(), so the folder does not
                // change while it is being read.
                std::vector<std::string> names;
                while (const dirent* item = ::readdir(dir)) {
                    const std::string name = item->d_name;
                    if (name.starts_with(prefix) && name.ends_with(".part"))
                        names.push_back(name);
                }
                ::closedir(dir);
                for (const std::string& name : names)
                    ::unlink((folder + "/" + name).c_str());
            }
        }
    }

    void convert(const std::vector<std::size_t>& tasks);
    void copy(const std::vector<std::size_t>& items);
    void rewritePlaylists(const std::vector<std::size_t>& items);
    void remove(const std::vector<std::size_t>& items);
    void removeEmptiedFolders();
};

void SyncRun::Impl::convert(const std::vector<std::size_t>& tasks) {
    // Besides saving the engine a start, this drops the pending entries of conversions that will
    // not begin. With no tasks the loop does nothing.
    if (tasks.empty() || stopping()) {
        for (const std::size_t item : tasks)
            dropPending(item, SyncOutcome::NotDone);
        return;
    }
    RunRequest request{WorkerKind::Convert, {}, run.options.jobs};
    request.makeFolders = true;
    request.covers = run.options.rules.covers;
    for (const std::size_t index : tasks) {
        const SyncItem& item = run.planned.items[index];
        // The engine writes to the staging name and knows nothing of the final one; place() gives
        // that afterwards.
        TaskSpec task{syncJoined(run.planned.sourceRoot, item.source),
                      path(stagingNameOf(item.output))};
        task.length = item.length;
        request.tasks.push_back(task);
    }
    // A stop asked before or during fillEngine() must outlast it, whatever it does to the flag, so
    // the state is taken before and set again after.
    const bool stopFirst = stopping();
    fillEngine(run.engine, request);
    if (stopFirst || run.stopAsked.load())
        run.engine.stopRequested = true;
    const int count = static_cast<int>(tasks.size());
    // One mark per task, because settle() goes over all tasks every 50 ms and an item may be
    // placed and counted only once.
    std::vector<bool> settled(count, false);
    // While the worker runs, only tasks with a status are settled, so finished outputs appear in
    // the destination as the run goes on. With `all`, a task still pending is taken as not done.
    // The task's number is its position in `tasks`, as the request was filled in that order.
    const auto settle = [&](bool all) {
        for (int task = 0; task < count; ++task) {
            if (settled[task])
                continue;
            const std::uint8_t status = run.engine.taskStatus[task];
            if (status == kTaskPending && !all)
                continue;
            settled[task] = true;
            const std::size_t index = tasks[task];
            const std::string& written = run.engine.outputNames[task];
            if (status == kTaskCompleted) {
                std::string output = run.planned.items[index].output;
                // The copy profile's engine gave the name the extension of its codec.
                const std::string name = fileNameOf(written);
                // For the planned output Rock/a and a written file .sorvanta-sync.a.m4a, ".m4a" is
                // appended and the output becomes Rock/a.m4a.
                if (run.options.extension.empty() && name.rfind('.') != std::string::npos)
                    output += name.substr(name.rfind('.'));
                place(index, written, output);
            } else if (status == kTaskStopped) {
                // A mirror holds no partial files: the next run converts it whole.
                ::unlink(written.c_str());
                dropPending(index, SyncOutcome::Stopped);
            } else if (status == kTaskFailed || status == kTaskSkipped) {
                // A skipped task made no output either, so it counts as failed, with the engine's
                // reason.
                dropPending(index, SyncOutcome::Failed, failureReason(run.engine.taskError[task]));
            } else {
                dropPending(index, SyncOutcome::NotDone);
            }
        }
    };
    run.engine.startWorker(WorkerKind::Convert);
    // The task arrays are filled: readers may look at them from now on.
    run.phaseNow = SyncPhase::Converting;
    // The short wait serves two ends: passing a stop on to the engine and settling what has
    // finished meanwhile.
    while (!run.engine.waitForWorkerFor(std::chrono::milliseconds(50))) {
        if (run.stopAsked.load())
            run.engine.stopRequested = true;
        settle(false);
    }
    // The worker has ended and no status changes any more, so what is still pending was not begun.
    settle(true);
}

void SyncRun::Impl::copy(const std::vector<std::size_t>& items) {
    std::atomic<std::size_t> next{0};
    // No more threads than files: 8 jobs for 3 files give 3 threads. The inner max keeps the upper
    // bound at 1 for an empty list, since std::clamp needs bounds in order.
    const int jobs = std::clamp(run.options.jobs > 0 ? run.options.jobs : defaultJobs(), 1,
                                std::max<int>(static_cast<int>(items.size()), 1));
    runOnThreads(jobs, [&] {
        // fetch_add hands each position to one thread only; a thread that draws one past the end
        // is finished.
        for (std::size_t j; (j = next.fetch_add(1)) < items.size();) {
            const std::size_t index = items[j];
            // A pause takes hold between files, not within one. The stop is looked at right after,
            // as it may be what ended the wait.
            run.engine.pauseGate.hold(run.engine.stopRequested);
            if (stopping()) {
                dropPending(index, SyncOutcome::NotDone);
                continue;
            }
            const SyncItem& item = run.planned.items[index];
            const std::string staged = path(stagingNameOf(item.output));
            const int made = makeFoldersFor(staged);
            int error = made < 0 ? AVUNERROR(made) : 0;
            std::uint64_t hash = 0;
            if (error == 0)
                error = copyFile(syncJoined(run.planned.sourceRoot, item.source), staged, hash,
                                 [this] { return stopping(); });
            // copyFile() has removed its unfinished file in both error cases, so only the pending
            // entry is left to drop.
            if (error == ECANCELED)
                dropPending(index, SyncOutcome::Stopped);
            else if (error != 0)
                dropPending(index, SyncOutcome::Failed, std::strerror(error));
            else
                place(index, staged, item.output);
        }
    });
}

// Must come after convert() and copy(), as it reads their results to learn which outputs exist and
// under which names.
void SyncRun::Impl::rewritePlaylists(const std::vector<std::size_t>& items) {
    // What the copy holds of each source now: its new output, or the old one that stays.
    std::map<std::string, std::string> outputOf;
    for (std::size_t i = 0; i < run.planned.items.size(); ++i) {
        const SyncItem& item = run.planned.items[i];
        if (item.kind != SyncKind::Sound && item.kind != SyncKind::AsIs)
            continue;
        const SyncItemResult& result = run.itemResults[i];
        // A kept file has its name from the plan, but a finished one from its result, which may
        // carry an extension the plan did not know. A failed or stopped replacement falls back to
        // the old output, which is still in place; after LeftAlone that file is no longer the
        // sync's and is not named.
        if (item.action == SyncAction::Keep)
            outputOf[item.source] = item.output;
        else if (result.outcome == SyncOutcome::Done && writes(item.action))
            outputOf[item.source] = result.output;
        else if (!item.replaces.empty() && result.outcome != SyncOutcome::LeftAlone)
            outputOf.try_emplace(item.source, item.replaces);
    }
    // Without an output the playlist's line stays as it was.
    const SyncOutputOf lookUp = [&](const std::string& source) -> std::optional<std::string> {
        const auto it = outputOf.find(source);
        if (it == outputOf.end())
            return std::nullopt;
        return it->second;
    };
    for (const std::size_t index : items) {
        if (stopping()) {
            dropPending(index, SyncOutcome::NotDone);
            continue;
        }
        const SyncItem& item = run.planned.items[index];
        const std::optional<std::string> text =
            syncReadWhole(syncJoined(run.planned.sourceRoot, item.source));
        if (!text) {
            dropPending(index, SyncOutcome::Failed, "cannot read the playlist");
            continue;
        }
        const std::string staged = path(stagingNameOf(item.output));
        const int made = makeFoldersFor(staged);
        int error = made < 0 ? AVUNERROR(made) : 0;
        if (error == 0)
            error = writeText(staged, rewritePlaylist(*text, item.source, item.output,
                                                      run.planned.sourceRoot, lookUp));
        if (error != 0)
            dropPending(index, SyncOutcome::Failed, std::strerror(error));
        else
            place(index, staged, item.output);
    }
}

void SyncRun::Impl::remove(const std::vector<std::size_t>& items) {
    for (const std::size_t index : items) {
        // Taken for each file, not for the loop; end() and saveSoon() rely on it.
        std::lock_guard lock(mutex);
        if (stopping()) {
            end(index, SyncOutcome::NotDone);
            continue;
        }
        const SyncItem& item = run.planned.items[index];
        const std::string target = path(item.output);
        // The plan may be old by now, so the file is checked again right before it is removed. A
        // changed one stays and its entry goes, which makes it the user's.
        if (!stillAsWritten(target, item.entry)) {
            manifest.remove(item.entry);
            end(index, SyncOutcome::LeftAlone, item.output, "changed since the sync wrote it");
        } else if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
            // A file that vanished after the check (ENOENT) counts as removed. After another error
            // the entry stays, so a later sync can try again.
            end(index, SyncOutcome::Failed, item.output, std::strerror(errno));
        } else {
            manifest.remove(item.entry);
            emptiedFolders.insert(syncFolderOf(item.output));
            end(index, SyncOutcome::Done, item.output);
        }
        saveSoon();
    }
}

void SyncRun::Impl::removeEmptiedFolders() {
    // Without deleteGone, folders stay even when a renamed output left them empty.
    if (!run.options.deleteGone)
        return;
    // Deepest first; rmdir leaves a folder that still holds anything, and the destination
    // itself ("" here) is never removed.
    std::set<std::string> folders;
    // Removing a file from A/B/C may empty its parents too, so A/B/C, A/B and A are all tried. The
    // set drops repeats.
    for (std::string folder : emptiedFolders)
        for (; !folder.empty(); folder = syncFolderOf(folder))
            folders.insert(folder);
    // A parent's name is the beginning of its children's and sorts before them, so going backwards
    // meets the children first.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        ::rmdir(path(*it).c_str());
}

SyncRun::SyncRun(AVConvert& engine, SyncOptions options, SyncPlan plan)
    : engine(engine), options(std::move(options)), planned(std::move(plan)) {
    // Sized once here: results share the index of the plan's items, and the threads fill their own
    // places without the vector growing.
    itemResults.resize(planned.items.size());
    for (std::size_t i = 0; i < planned.items.size(); ++i) {
        const SyncItem& item = planned.items[i];
        if (doesWork(item.action))
            ++workTotal;
        // Filled in the plan's order, the order in which run() hands the conversions to the
        // engine, so a task's number leads back to its item.
        if (item.kind == SyncKind::Sound &&
            (item.action == SyncAction::Convert || item.action == SyncAction::Reconvert))
            itemOfTask.push_back(i);
        // run() does not pass these through end(), so their result is set here; they are not part
        // of workTotal either.
        if (item.action == SyncAction::LeftAlone) {
            itemResults[i].outcome = SyncOutcome::LeftAlone;
            itemResults[i].output = item.output;
            itemResults[i].reason = item.reason;
        }
    }
}

SyncRun::~SyncRun() {
    // Waits for the run to end by itself. Nothing here asks it to stop, so an owner in a hurry
    // calls stop() first.
    thread.join();
}

void SyncRun::start() {
    // One run per object: the phase leaves Idle below and does not come back to it.
    if (thread.running() || phaseNow.load() != SyncPhase::Idle)
        return;
    // Set before the thread exists, as wait() takes Idle for nothing to wait for and would return
    // at once.
    phaseNow = SyncPhase::Preparing;
    try {
        thread.start([this](std::stop_token) { runToEnd(); });
    } catch (const std::system_error& error) {
        // No thread came up, so the end is reported from here and wait() does not hang.
        runError = std::string("cannot start the sync: ") + error.what();
        finish();
    }
}

void SyncRun::finish() {
    {
        // Under the mutex, so the change cannot slip in between a waiter's look at the phase and
        // its going to sleep, where the notice would be lost.
        std::lock_guard lock(endMutex);
        phaseNow = SyncPhase::Finished;
    }
    ended.notify_all();
}

// An exception (out of memory, or one thrown by onItemEnded) ends the run early, never the
// program, and never leaves a waiter waiting; run() itself catches those of its actions.
void SyncRun::runToEnd() {
    try {
        run();
    } catch (...) {
        // First the error, then the end: whoever waits may read runError as soon as finish() wakes
        // it.
        endEarly(std::current_exception());
        finish();
    }
}

// The engine is idle again before the run says it has ended.
void SyncRun::endEarly(std::exception_ptr thrown) {
    engine.stopRequested = true;
    engine.waitForWorker();
    std::string what = "unknown error";
    try {
        std::rethrow_exception(std::move(thrown));
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    runError = "the sync ended early: " + what;
}

void SyncRun::stop() {
    // Only sets flags and returns; wait() tells when the run is over. stopAsked remembers the
    // request across the places where the engine's flag is set anew.
    stopAsked = true;
    engine.stopRequested = true;
}

void SyncRun::wait() {
    std::unique_lock lock(endMutex);
    // Idle lets a caller through that waits on a run never started.
    ended.wait(lock, [this] { return finished() || phaseNow.load() == SyncPhase::Idle; });
}

bool SyncRun::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(endMutex);
    // True when the run has ended or was not started, false when the time ran out first.
    return ended.wait_for(lock, timeout,
                          [this] { return finished() || phaseNow.load() == SyncPhase::Idle; });
}

void SyncRun::run() {
    Impl impl(*this);
    // A stop of an earlier run is not this one's.
    engine.stopRequested = stopAsked.load();
    if (!planned.error.empty()) {
        runError = planned.error;
        finish();
        return;
    }
    const std::string& root = planned.destinationRoot;
    std::error_code made;
    // The error is not looked at here: a folder that could not be made shows in lock.take(), which
    // cannot open it.
    fs::create_directories(root, made);
    // One sync at a time per destination: a second would take the first's files for the
    // user's, or its leftovers for its own.
    DestinationLock lock;
    if (!lock.take(root)) {
        runError = lock.fd < 0 ? "cannot open the destination " + root + ": " + std::strerror(errno)
                               : "another sync of " + root + " is running";
        // Before finish(), so that whoever waits for the end can start another sync of this
        // destination straight away.
        lock.release();
        finish();
        return;
    }
    impl.manifestPath = syncJoined(root, SyncManifest::kFileName);
    impl.manifest = planned.manifest;
    for (const SyncEntry& entry : planned.forget)
        impl.manifest.remove(entry);
    for (const SyncEntry& entry : planned.ignoredFound)
        impl.manifest.put(entry);
    std::vector<std::size_t> conversions, copies, playlists, deletions;
    for (std::size_t i = 0; i < planned.items.size(); ++i) {
        const SyncItem& item = planned.items[i];
        if (item.action == SyncAction::Keep) {
            impl.manifest.put(item.entry); // a touched output's new time, a first checksum
        } else if (item.action == SyncAction::LeftAlone) {
            // Not the sync's any more: never removed or replaced later.
            const auto it = impl.manifest.entries.find(SyncManifest::keyOf(item.entry));
            // The key may by now belong to another source's output, so the entry goes only when it
            // has the same source.
            if (it != impl.manifest.entries.end() && it->second.source == item.entry.source)
                impl.manifest.entries.erase(it);
        } else if (item.action == SyncAction::Delete) {
            // The entry stays until remove() has dealt with the file, so an interrupted run still
            // knows the output as its own.
            deletions.push_back(i);
        } else if (writes(item.action)) {
            // Names the staging file and the output ahead of the work, so that a run killed midway
            // can be cleaned up after.
            impl.manifest.put(impl.pendingOf(i));
            if (item.kind == SyncKind::Playlist)
                playlists.push_back(i);
            else if (item.kind == SyncKind::Sound)
                conversions.push_back(i);
            else
                copies.push_back(i);
        }
    }
    // Has to precede the work: this run may use the same staging names, and createNew() refuses
    // one that exists.
    impl.cleanLeftovers();
    // The pending entries are on disk before any output is made.
    impl.saveNow();
    // saveNow() sets runError when the manifest cannot be written, and then no output is begun.
    if (runError.empty()) {
        try {
            // Playlists need the names from the two steps before them, and the folders come last
            // because placing and removing files both note folders that may be empty.
            impl.convert(conversions);
            phaseNow = SyncPhase::Copying;
            impl.copy(copies);
            phaseNow = SyncPhase::Finishing;
            impl.rewritePlaylists(playlists);
            impl.remove(deletions);
            impl.removeEmptiedFolders();
        } catch (...) {
            // Waits for the engine's worker, so nothing is still being converted while the
            // manifest is saved.
            endEarly(std::current_exception());
            // The manifest lists what was placed; the pending entries stay, so the next run
            // clears the staging files or takes the outputs they name.
            std::lock_guard guard(impl.mutex);
            impl.saveNow();
            lock.release();
            finish();
            return;
        }
    } else {
        for (const std::size_t i : conversions)
            itemResults[i].outcome = SyncOutcome::NotDone;
    }
    {
        std::lock_guard guard(impl.mutex);
        // What never began leaves no pending entry behind.
        for (auto it = impl.manifest.entries.begin(); it != impl.manifest.entries.end();)
            it = it->second.pending ? impl.manifest.entries.erase(it) : std::next(it);
        // After an error the manifest is written once more only if it changed since the last
        // attempt.
        if (runError.empty() || impl.dirty)
            impl.saveNow();
    }
    // Released before waiters are woken, as at the early ends above.
    lock.release();
    finish();
}
