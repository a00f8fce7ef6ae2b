// kelvont: the operator-position program.
#include "runtime/ui/CKelvoNTProgram.h"

int main(int argc, char** argv) {
    return CKelvoNTProgram::Main(argc, argv);
}
