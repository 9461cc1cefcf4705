/*
 * Hands the command line and the application name to the engine, whose result becomes the exit
 * code.
 */
#include "engine/app/AppPlugin.h"

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, "Boltfall");
}
