// The plainest evdev-to-uinput forwarder: grabs one keyboard and writes every
// event it reads to a uinput copy of it, in one poll loop. The end-to-end
// latency benchmark measures keylume against it.
//
//   keylume-minimal-forwarder /dev/input/eventN
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace {

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s /dev/input/eventN\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, RequestStop);
    signal(SIGINT, RequestStop);
    const int fd = open(argv[1], O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    libevdev* in = nullptr;
    if (fd < 0 || libevdev_new_from_fd(fd, &in) != 0 || libevdev_grab(in, LIBEVDEV_GRAB) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    libevdev_set_name(in, "Keylume benchmark forwarder");
    libevdev_uinput* out = nullptr;
    if (libevdev_uinput_create_from_device(in, LIBEVDEV_UINPUT_OPEN_MANAGED, &out) != 0) {
        std::perror("uinput");
        return 1;
    }
    pollfd p{fd, POLLIN, 0};
    while (!stopRequested) {
        if (poll(&p, 1, -1) < 0) continue;
        input_event ev;
        int rc;
        while ((rc = libevdev_next_event(in, LIBEVDEV_READ_FLAG_NORMAL, &ev)) >= 0)
            if (rc == LIBEVDEV_READ_STATUS_SUCCESS)
                libevdev_uinput_write_event(out, ev.type, ev.code, ev.value);
    }
    libevdev_uinput_destroy(out);
    libevdev_grab(in, LIBEVDEV_UNGRAB);
    libevdev_free(in);
    close(fd);
    return 0;
}
