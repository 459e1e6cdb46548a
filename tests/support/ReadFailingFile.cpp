#include "ReadFailingFile.h"

#define FUSE_USE_VERSION 35
#include <fuse_lowlevel.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr fuse_ino_t kFileIno = 2;
// Seconds the kernel may keep names and attributes, which never change.
constexpr double kForever = 1e6;

struct Served {
    std::string name;
    std::string bytes;
    std::size_t failAt;
    bool once;
    bool spent = false;  // the one failure came: every byte is served
};

Served& served(fuse_req_t req)
{
    return *static_cast<Served*>(fuse_req_userdata(req));
}

struct stat attributes(const Served& s, fuse_ino_t ino)
{
    struct stat st {};
    st.st_ino = ino;
    st.st_uid = ::getuid();
    st.st_gid = ::getgid();
    if (ino == FUSE_ROOT_ID) {
        st.st_mode = S_IFDIR | 0755;
        st.st_nlink = 2;
    } else {
        st.st_mode = S_IFREG | 0444;
        st.st_nlink = 1;
        st.st_size = off_t(s.bytes.size());
    }
    return st;
}

void lookupName(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    const Served& s = served(req);
    if (parent != FUSE_ROOT_ID || s.name != name) {
        fuse_reply_err(req, ENOENT);
        return;
    }
    fuse_entry_param entry{};
    entry.ino = kFileIno;
    entry.attr = attributes(s, kFileIno);
    entry.attr_timeout = entry.entry_timeout = kForever;
    fuse_reply_entry(req, &entry);
}

void getAttributes(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    const struct stat st = attributes(served(req), ino);
    fuse_reply_attr(req, &st, kForever);
}

void openFile(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    // Every read comes here as the reader asks it, never from the page cache, so that the bytes
    // before the bad one are served and the next read fails.
    fi->direct_io = 1;
    fuse_reply_open(req, fi);
}

void readFile(fuse_req_t req, fuse_ino_t, std::size_t size, off_t offset, fuse_file_info*)
{
    Served& s = served(req);
    const std::size_t from = std::size_t(offset);
    if (from >= s.failAt && !s.spent) {
        s.spent = s.once;
        fuse_reply_err(req, EIO);
        return;
    }
    const std::size_t end = s.spent ? s.bytes.size() : std::min(s.failAt, s.bytes.size());
    fuse_reply_buf(req, s.bytes.data() + from, from < end ? std::min(size, end - from) : 0);
}

// The server's life in the child: it says on `ready` that it serves, then serves until it is told
// to stop or the test process ends, and unmounts what it served (the test process does it first
// when it can).
[[noreturn]] void serve(int fuse, int ready, Served& s, const std::string& mountPoint, pid_t parent)
{
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    fuse_lowlevel_ops ops{};
    ops.lookup = lookupName;
    ops.getattr = getAttributes;
    ops.open = openFile;
    ops.read = readFile;
    char program[] = "ostrel-test-fuse";
    char* argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    fuse_session* session = fuse_session_new(&args, &ops, sizeof ops, &s);
    // The device already mounted is handed over by its descriptor's name.
    const std::string device = "/dev/fd/" + std::to_string(fuse);
    const bool started = session && fuse_set_signal_handlers(session) == 0 &&
                         fuse_session_mount(session, device.c_str()) == 0 &&
                         ::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() == parent;
    if (started && ::write(ready, "1", 1) == 1) {
        ::close(ready);
        fuse_session_loop(session);
    }
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    _exit(0);
}

}  // namespace

ReadFailingFile::ReadFailingFile(const std::string& name, const std::string& bytes, std::size_t failAt,
                                 Failing failing)
    : m_name(name)
{
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        m_why = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
        return;
    }
    const std::string options = "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=" +
                                std::to_string(::getuid()) + ",group_id=" + std::to_string(::getgid()) +
                                ",default_permissions,allow_other";
    if (::mount("ostrel-test", m_dir.path().c_str(), "fuse.ostrel-test", MS_NOSUID | MS_NODEV | MS_RDONLY,
                options.c_str()) != 0) {
        m_why = std::string("cannot mount a file system here: ") + std::strerror(errno) +
                (::geteuid() != 0 ? " (mounting needs root)" : "");
        ::close(fuse);
        return;
    }
    int ready[2];
    pid_t pid = -1;
    if (::pipe2(ready, O_CLOEXEC) == 0) {
        const pid_t parent = ::getpid();
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            Served s{name, bytes, failAt, failing == Failing::Once};
            serve(fuse, ready[1], s, m_dir.path().string(), parent);
        }
        const int forkError = errno;
        ::close(ready[1]);
        char started = 0;
        ssize_t got = 0;
        while (pid > 0 && (got = ::read(ready[0], &started, 1)) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        if (got == 1) {
            ::close(fuse);  // the server's copy alone keeps the file system alive
            m_server = pid;
            return;
        }
        m_why = pid < 0 ? std::string("cannot start the file system's server: ") + std::strerror(forkError)
                        : "the file system's server did not start";
    } else {
        m_why = std::string("cannot make a pipe to the file system's server: ") + std::strerror(errno);
    }
    ::close(fuse);
    ::umount2(m_dir.path().c_str(), MNT_DETACH);
    while (pid > 0 && ::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

ReadFailingFile::~ReadFailingFile()
{
    if (m_server <= 0)
        return;
    ::umount2(m_dir.path().c_str(), MNT_DETACH);
    ::kill(m_server, SIGTERM);
    while (::waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace testing_support
