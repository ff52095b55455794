#pragma once

/// Makes the physics components known to scene files by their type names.
void RegisterPhysicsComponents();
