// Loaded into a program a test starts (LD_PRELOAD): where the program ends through what runs at
// exit (its static objects torn down, exit() rather than _exit()), it says so in the file that
// VZ_TEARDOWN_WITNESS names. Only that program: the programs it starts in turn (a desktop tool)
// neither load it nor answer for it.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char witness[PATH_MAX];

__attribute__((constructor)) static void loaded() {
    const char* file = ::getenv("VZ_TEARDOWN_WITNESS");
    if (file && strlen(file) < sizeof witness) strcpy(witness, file);
    ::unsetenv("VZ_TEARDOWN_WITNESS");
    ::unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) static void tornDown() {
    if (!*witness) return;
    const int fd = ::open(witness, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::write(fd, "torn down\n", 10);
    ::close(fd);
}
