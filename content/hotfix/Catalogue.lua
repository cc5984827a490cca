-- What the sample shop sells, as a protocol-buffer message, and the context that keeps it.

Rarity = enum("Sample.Rarity", {Common = 0, Rare = 1})

Offer = class("Sample.Offer", {
  field("Title", string, MessageField(1)),
  field("Price", int, MessageField(2)),
  field("Rarity", Rarity, MessageField(3)),
  field("Extra", "self", MessageField(4)),
})

Catalogue = class("Sample.Catalogue", {
  field("Offers", list(Offer), MessageField(1)),
  field("Credit", long, MessageField(2, "sint64")),
})

ShopContext = class("Sample.ShopContext", Context)

function ShopContext:Set(name, value)
  self.changes = (self.changes or 0) + 1
  Context.Set(self, name, value)
end
