#include "platform/heap_policy.h"

#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* tunables_variable = "GLIBC_TUNABLES";
constexpr const char* huge_pages_tunable = "glibc.malloc.hugetlb";
// Set for the restarted process only, and read before anything else: the C library may drop
// the tunables it was given (it does for a setgid or capability program), and the restarted
// process must not then start itself again. It holds the tunables as the process was given
// them: '=' and their text, or '-' for none.
constexpr const char* restarted_variable = "STOREROOM_HEAP_RESTARTED";

// The arguments the process was started with.
std::vector<std::string> own_arguments()
{
    std::string all;
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, std::size_t(n));
    ::close(fd);
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return args;
}

bool same_file(const char* path, const struct stat& running)
{
    struct stat named {};
    return ::stat(path, &named) == 0 && named.st_dev == running.st_dev &&
           named.st_ino == running.st_ino;
}

// A path to the program file this process runs, "" when none is found (the file was replaced
// or deleted since). The process is started again by this path rather than by /proc/self/exe,
// since the system names a process after the file name it was started by, and "exe" is a name
// nobody looks for: the path it was started by where that is still this file (a link keeps its
// own name), else the file's real path.
std::string own_image_path(const std::vector<std::string>& args)
{
    struct stat running {};
    if (::stat("/proc/self/exe", &running) != 0)
        return {};
    if (!args.empty() && args[0].find('/') != std::string::npos && same_file(args[0].c_str(), running))
        return args[0];
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    path[n] = '\0';
    return same_file(path, running) ? std::string(path) : std::string();
}

// Puts the tunables back as the marker says they were given, and drops the marker.
void restore_tunables(const char* given)
{
    if (given[0] == '=')
        ::setenv(tunables_variable, given + 1, 1);
    else
        ::unsetenv(tunables_variable);
    ::unsetenv(restarted_variable);
}

} // namespace

void start_again_with_huge_pages()
{
    // The heap read its tunables when this process started; what the environment says now only
    // reaches the programs it starts.
    if (const char* given = std::getenv(restarted_variable)) {
        restore_tunables(given);
        return;
    }
    // A secure-execution start (setuid, setgid, capabilities) may have its tunables dropped.
    if (::getauxval(AT_SECURE) != 0)
        return;
    const char* was = std::getenv(tunables_variable);
    // Asked for already, or set otherwise by whoever started the program: theirs stands.
    if (was && std::strstr(was, huge_pages_tunable))
        return;
    std::vector<std::string> args = own_arguments();
    const std::string image = own_image_path(args);
    if (args.empty() || image.empty())
        return;
    const std::string before = was ? was : "";
    const std::string marker = was ? '=' + before : std::string("-");
    const std::string tunables =
        (before.empty() ? std::string() : before + ':') + huge_pages_tunable + "=1";
    if (::setenv(restarted_variable, marker.c_str(), 1) != 0)
        return;
    if (::setenv(tunables_variable, tunables.c_str(), 1) != 0) {
        ::unsetenv(restarted_variable);
        return;
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(image.c_str(), argv.data());
    // Not started again: the environment stays as it was.
    restore_tunables(marker.c_str());
}

void apply_heap_policy()
{
    // Blocks up to 64 MB come from the heap, and the heap's top is given back only beyond 256 MB.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void give_back_freed_heap()
{
    malloc_trim(0);
}
