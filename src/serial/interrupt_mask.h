// The interrupt lines of the two ports: vector numbers and the virtual mask registers of the
// two interrupt controllers (master IRQ 0-7, slave IRQ 8-15). A line is unmasked while a port
// is open on it, so a masked line reads as free.
#pragma once

#include <cstdint>

struct Vestor;

// IRQ + 8 for IRQ 0-7, IRQ + 0x68 (0x70-0x77) for IRQ 8-15; 0 for a line that does not exist.
uint16_t irq_vector(int irq);
// 1 when the line's mask bit is set, 0 when clear. A line outside 0-15 reads 0 (not free).
int irq_is_masked(Vestor& v, int irq);
// Set or clear the line's mask bit; a line outside 0-15 is left alone.
void mask_irq(Vestor& v, int irq);
void unmask_irq(Vestor& v, int irq);
