#pragma once

/// Makes the level object behaviours available to scene files under their type names.
void RegisterBehaviourComponents();
