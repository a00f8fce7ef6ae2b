#pragma once

// The editor program: options, root folder, QApplication, start-up, run.
class CKelvowinProgram {
public:
    static int Main(int argc, char** argv);
};
