// Loaded into a program a test starts (LD_PRELOAD): where the program ends through what runs at
// exit (its static objects torn down, exit() rather than _exit()), it says so in the file that
// VZ_TEARDOWN_WITNESS names.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((destructor)) static void tornDown() {
    const char* file = ::getenv("VZ_TEARDOWN_WITNESS");
    if (!file) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, "torn down\n", 10);
    ::close(fd);
}
