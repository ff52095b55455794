#pragma once

/// Which colliders a physics query may return.
struct ContactFilter2D {
    /// Trigger colliders are returned only when set.
    bool useTriggers = false;
    /// When set, only colliders whose object's layer bit is in `layerMask` are returned.
    bool useLayerMask = false;
    /// One bit per layer (bit n = layer n).
    int layerMask = -1;

    void SetLayerMask(int mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    void ClearLayerMask() { useLayerMask = false; }
    /// Everything: triggers included, all layers.
    static ContactFilter2D NoFilter() { return ContactFilter2D{true, false, -1}; }
    bool IsFilteringLayer(int layer) const {
        return useLayerMask && (layer < 0 || layer > 31 || !(layerMask & (int)(1u << layer)));
    }
};
