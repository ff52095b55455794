/*
 * Gathers version strings into a list, or into one line built from that list, so both forms carry
 * the same facts. The renderer name is passed in, so building the text opens no window.
 */
#include "app/VersionInfo.h"
#include "PourlineVersion.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Window.h"

const char* VersionInfo::Program() { return POURLINE_VERSION; }

// The window is local, so it lasts only for this call. A failed opening and an empty name give the
// same answer.
std::string VersionInfo::ProbeRenderer() {
    Window window;
    std::string error;
    if (!window.Open(64, 64, true, &error)) {
        Log::Debug("no GL context for the version: {}", error);
        return "unavailable";
    }
    const std::string name = window.RendererName();
    return name.empty() ? "unavailable" : name;
}

std::vector<std::string> VersionInfo::Lines(const std::string& renderer) {
    return {std::string("pourline ") + Program(), "SDL " + Window::SdlVersion(), "Box2D " + Physics2D::EngineVersion(),
            "GL renderer: " + renderer};
}

std::string VersionInfo::OneLine(const std::string& renderer) {
    std::string line;
    for (const std::string& part : Lines(renderer))
        line += (line.empty() ? "" : "; ") + part;
    return line;
}
