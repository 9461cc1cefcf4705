#pragma once

namespace engine::SystemInfo {

// Physical memory of the machine in megabytes (0 when the system does not say).
int systemMemorySize();

}  // namespace engine::SystemInfo
