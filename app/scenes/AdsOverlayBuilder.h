#pragma once

// The stand-in ad network's screens, over everything and kept across scene loads: the
// "Sponsored break" page of a full-screen ad with its countdown and close, and a "Sponsored"
// strip where each shown banner lies.
void BuildAdsOverlay();
