/*
 * Holds the shared integrator reference and registers the process-state reset that clears it.
 */
#include "core/input/BaseInputIntegrator.h"

#include "engine/core/ProcessState.h"

namespace morvella {

engine::Ref<BaseInputIntegrator> BaseInputIntegrator::_instance;
const bool BaseInputIntegrator::_instanceReset =
    engine::ProcessState::Register("BaseInputIntegrator instance", [] { _instance.Reset(); });

}  // namespace morvella
