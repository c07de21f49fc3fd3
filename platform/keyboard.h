// Keyboard input: the DOS byte stream, one byte per call.
//
// A plain key gives its character; an extended key gives 0 and then its scan
// code.  The frame is presented to the user whenever the program waits.
#pragma once

// A backend shows the framebuffer and supplies the key bytes.
struct Backend {
  void (*present)();   // show the framebuffer as it stands
  int (*next_byte)();  // wait for the next key byte, 0..255
};

// Chooses the backend that getch reads; the record of the program's keys.
void set_backend(const Backend* backend);

// Presents the frame, then waits for one byte without echo.  Once the
// program has been asked to end (see request_end), throws EndRequested
// instead of waiting: every screen is left at its next wait for a key.
int getch();

// Why the program is asked to end while it waits for the user.  A later
// request never replaces a stronger one: a signal or a lost display is not
// undone by a close.
enum class EndRequest {
  NotAsked,
  Close,        // the user closed the window: the save step still asks
  Signal,       // SIGTERM, SIGHUP or SIGINT: nobody is there to ask
  DisplayLost,  // the window's display went away: nobody can be asked
};

// Safe in a signal handler: it only stores the request.
void request_end(EndRequest why);
EndRequest end_request();

// Drops a close request, so that the save step may ask the user; a signal
// or a lost display stays.
void withdraw_close();

// Thrown by getch once an end is requested.
struct EndRequested {};
