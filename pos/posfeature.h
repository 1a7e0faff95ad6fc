#pragma once

namespace tolvane {

class FeatureHost;

// The point of sale: its screen, the sales screens, tickets and printers.
void registerPosFeature(FeatureHost &host);

// The two halves of it: the selling screens (POS, sales table, sale editing, sales by invoice)
// and the ticket printing (ticket sheet, printers, the printer settings section).
void registerSellingScreens(FeatureHost &host);
void registerTicketPrinting(FeatureHost &host);

} // namespace tolvane
