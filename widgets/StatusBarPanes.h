#pragma once

// The panes of the position program's status bar, which the editor's preview
// of the bar lays out the same way: the first pane takes what the two fixed
// panes at the right end leave, and a gap runs round and between the panes.
inline constexpr int kStatusPane1Width = 180;
inline constexpr int kStatusPane2Width = 140;
inline constexpr int kStatusPaneGap = 2;
