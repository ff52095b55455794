#pragma once

/// Registers the publisher's scene components (cross-promotion, native adverts) for scene files.
void RegisterPublisherComponents();
