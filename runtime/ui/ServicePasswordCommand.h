#pragma once

// `kelvont --set-service-password`: reads the service login's password
// from the terminal without echo (asked twice), or one line from a pipe,
// and keeps only its hash in the program's kelvont.ini; an empty password
// turns the service login off. The exit status: 0 when it was written.
int SetServicePasswordFromTerminal();
