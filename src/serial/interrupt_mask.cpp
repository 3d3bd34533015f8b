/*
 * Picks one of two byte-wide registers in the serial state by line number and reads or changes a
 * single bit there, so the other lines on that register keep their state.
 */
#include "serial/interrupt_mask.h"

#include "vestor.h"

namespace {

// The mask register holding a line's bit, or null for a line that does not exist.
uint8_t* mask_register(Vestor& v, int irq) {
  if (irq >= 0 && irq <= 7) return &v.serial.pic_mask_master;
  if (irq >= 8 && irq <= 15) return &v.serial.pic_mask_slave;
  return nullptr;
}

// The low three bits give the position within either register: IRQ 3 and IRQ 11 both yield 0x08.
uint8_t mask_bit(int irq) { return static_cast<uint8_t>(1u << (irq & 7)); }

}  // namespace

uint16_t irq_vector(int irq) {
  if (irq >= 0 && irq <= 7) return static_cast<uint16_t>(irq + 8);
  if (irq >= 8 && irq <= 15) return static_cast<uint16_t>(irq + 0x68);
  return 0;
}

int irq_is_masked(Vestor& v, int irq) {
  uint8_t* reg = mask_register(v, irq);
  if (reg == nullptr) return 0;
  return (*reg & mask_bit(irq)) != 0 ? 1 : 0;
}

void mask_irq(Vestor& v, int irq) {
  if (uint8_t* reg = mask_register(v, irq)) *reg = static_cast<uint8_t>(*reg | mask_bit(irq));
}

void unmask_irq(Vestor& v, int irq) {
  if (uint8_t* reg = mask_register(v, irq)) *reg = static_cast<uint8_t>(*reg & ~mask_bit(irq));
}
