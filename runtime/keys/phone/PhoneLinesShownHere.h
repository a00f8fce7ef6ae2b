#pragma once

// Marks every telephone line that a registered Phone Cell key names, and
// the backup partner line of each, as shown on this position's screens;
// every other line as not shown. Ringing and the line searches of the
// telephone line controller only count lines shown here.
void MarkPhoneLinesShownHere();
