#pragma once
// The seam to the floor's unlock panel on "Lock/lock": the world-space panel itself (cost text,
// unlock button and its pulse) belongs to the platform's world UI; the floor view only calls these.

class FloorView;

class IFloorUI {
public:
    virtual ~IFloorUI() = default;
    virtual void SetData(FloorView* view) = 0;
    virtual void ClearData() = 0;
    virtual void Refresh() = 0;
};
