// Bench tool: starts a command, finds its top-level X window and reports, in milliseconds after the start,
// when the window was mapped and when its content first differed from the toolkit's empty window.
// Usage: qurel-bench-paint-probe <timeout-ms> <command> [args...]; prints "<mapped-ms> <painted-ms> <pid>".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct DisplayClose {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

long window_pid(Display* display, Window window) {
    static const Atom kPid = XInternAtom(display, "_NET_WM_PID", True);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (kPid != None &&
        XGetWindowProperty(display, window, kPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

Window find_window(Display* display, long pid) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (window_pid(display, children[i]) == pid && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width > 200)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// A grid of pixels inside the window, away from its edges and the window buttons.
std::vector<unsigned long> sample(Display* display, Window window) {
    XWindowAttributes attributes;
    std::vector<unsigned long> pixels;
    if (!XGetWindowAttributes(display, window, &attributes)) return pixels;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) pixels.push_back(XGetPixel(image, attributes.width * gx / 8, attributes.height * gy / 8));
    XDestroyImage(image);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qurel-bench-paint-probe <timeout-ms> <command> [args...]\n");
        return 2;
    }
    const auto timeout = std::chrono::milliseconds(std::atol(argv[1]));
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "paint probe: no display\n");
        return 1;
    }
    // Windows of other clients come and go while the tree is walked; their errors are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The command's output must not hold the caller's pipe open after the probe has answered.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    double mapped = -1, painted = -1;
    Window window = 0;
    std::set<unsigned long> empty;  // colours of the window before the page's first frame
    while (Clock::now() - start < timeout) {
        if (!window) {
            window = find_window(display.get(), child);
            if (window) mapped = ms();
        }
        if (window) {
            const auto pixels = sample(display.get(), window);
            if (!pixels.empty()) {
                const std::set<unsigned long> colours(pixels.begin(), pixels.end());
                if (empty.empty() && colours.size() == 1) {
                    empty = colours;
                } else if (!empty.empty() && colours != empty) {
                    painted = ms();
                    break;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("%.0f %.0f %d\n", mapped, painted, child);
    std::fflush(stdout);
    return painted < 0 ? 1 : 0;
}
