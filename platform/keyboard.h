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

// Presents the frame, then waits for one byte without echo.
int getch();
