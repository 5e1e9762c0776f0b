// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the main window looks to assistive tools: its progress bar is one control with a value,
// the track, and the fill drawn over the track is no control of its own; nor is the empty
// frame under the grid.
namespace assistive {

void InstallWindowInterfaces();

// The share of the track that the fill covers, 0 to 100.
int ProgressPercent(int trackTwips, int fillTwips);

}  // namespace assistive
