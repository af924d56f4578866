// Anchors the game library while the features are still landing.
int GameLayerAnchor = 0;
