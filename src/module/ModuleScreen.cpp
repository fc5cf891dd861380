#include "module/VariableTable.h"

ModuleState Module;

void ResetModuleState() {
    Module = ModuleState{};
}

// Placeholder until the module screen is built.
void ModuleScreen() {}
