/* Takes the keyboard focus away from every window of the display, as
   clicking another program's window would; Xvfb has no window manager. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "unfocus: no display\n");
        return 1;
    }
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    usleep(100000);
    XSetInputFocus(d, w, RevertToNone, CurrentTime);
    XSync(d, False);
    pause(); /* keeps the focus until killed */
    return 0;
}
