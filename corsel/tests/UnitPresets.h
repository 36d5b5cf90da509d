// The two presets of the options' unit dialog, as its preset list sets the
// project's units: every unit setting's code the preset's index (0 English,
// 1 metric).
#pragma once

#include "Project.h"

inline void ApplyUnitPreset(CProject& project, int nPreset) {
  project.m_nUnitMode = nPreset;
  for (int* pCode : {&project.m_nUnit_Load, &project.m_nUnit_Length, &project.m_nUnit_Temp, &project.m_nUnit_Dim,
                     &project.m_nUnit_Weight, &project.m_nUnit_Pipe, &project.m_nUnit_AirFlowRate,
                     &project.m_nUnit_Pressure, &project.m_nUnit_WaterFlowRate})
    *pCode = nPreset;
}
