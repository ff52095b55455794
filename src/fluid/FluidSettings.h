#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "native/FluidPlugin.h"
#include "platform/runtime/MathTypes.h"

/// The liquid's designer values, the "fluid" section of assets/settings.json:
///   capacity (integer 1..65535), simulationPars (the solver block without capacity; yieldRatio,
///   plasticity, kspring and impossibleV are optional and unused), knownColors ([r, g, b, a] in 0..1),
///   ChipmunkCollisions (bool), groundTexturePadding (texture pixels), and optionally solverThreads
///   (integer 0..8: threads the native solver shares its passes with; 0 or absent: the cores minus one).
struct FluidSettings {
    FluidSimulationPars simulationPars{};  // capacity included
    std::vector<ColorF> knownColors;
    bool ChipmunkCollisions = false;
    float groundTexturePadding = 0;
    int solverThreads = 0;

    /// Reads `section`; false with a message naming `file` and the field ("fluid/simulationPars/h") when a
    /// value is missing, of the wrong type, out of range or unknown.
    static bool FromJson(const nlohmann::json* section, const std::string& file, FluidSettings& out,
                         std::string* error);
    /// The section "fluid" of the loaded settings (Settings::Find).
    static bool Load(FluidSettings& out, std::string* error);
};
