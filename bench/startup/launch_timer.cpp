// launch_timer CMD [ARGS]: starts CMD and prints "MS PID" once its first window is mapped: the
// milliseconds from the start and the process id; CMD is left running. It waits for the X server's
// map event rather than asking again and again: polling measures its own interval, and a fast poll
// floods the server with connections that the program being timed then fails to make.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_WM_PID of a window, 0 when it has none.
pid_t windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

// The window, or under a window manager one of the frame's children, belongs to pid.
bool belongsTo(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid) {
    if (windowPid(c, w, pidAtom) == pid)
        return true;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (windowPid(c, children[i], pidAtom) == pid)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: launch_timer CMD [ARGS]\n", stderr);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fputs("launch_timer: cannot connect to the X server\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    xcb_flush(c);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("launch_timer: fork");
        return 1;
    }
    if (child == 0) {
        // The program outlives this launcher: it must not hold the pipe the caller reads "MS PID"
        // from open. Its error output stays where the launcher's goes.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            close(quiet);
        }
        close(xcb_get_file_descriptor(c));
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "launch_timer: cannot start %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    pollfd x{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            const bool found = mapped && !m->override_redirect && belongsTo(c, m->window, pidAtom, child);
            std::free(e);
            if (found) {
                std::printf("%.1f %d\n", nowMs() - start, int(child));
                return 0;
            }
        }
        if (xcb_connection_has_error(c)) {
            std::fputs("launch_timer: lost the X server\n", stderr);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "launch_timer: %s ended before showing a window\n", argv[1]);
            return 1;
        }
        poll(&x, 1, 50);
    }
}
