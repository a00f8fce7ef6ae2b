// kelvowin: the screen editor.
#include "editor/shell/app/CKelvowinProgram.h"

int main(int argc, char** argv) {
    return CKelvowinProgram::Main(argc, argv);
}
