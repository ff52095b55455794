#pragma once

/// Registers the menu and reward screens' components for screen files.
void RegisterScreenComponents();
