-- A window with a bound list of offers, and a button that buys the first.

local OfferModel = class("Sample.OfferModel", ViewModel)

function OfferModel:init(offer)
  self.offer = offer
  self.Caption = ObservableProperty(string.format("%s: %d", offer.Title, offer.Price))
end

local OfferView = class("Sample.OfferView", View, {
  field("Caption", Label, TransformPath()),
})

function OfferView:OnVmChange()
  self.Binding:Bind(self.Caption, self.ViewModel.Caption)
end

ShopModel = class("Sample.ShopModel", ViewModel)

function ShopModel:init(catalogue)
  self.Credit = ObservableProperty(catalogue.Credit)
  self.Offers = ObservableList()
  for _, offer in ipairs(catalogue.Offers) do self.Offers:Add(OfferModel(offer)) end
end

function ShopModel:BuyFirst()
  if self.Offers.Count == 0 then return end
  local offer = self.Offers:Get(0).offer
  self.Offers:RemoveAt(0)
  self.Credit.Value = self.Credit.Value - offer.Price
  Log.Msg("Bought", offer.Title)
end

ShopWindow = class("Sample.ShopWindow", View, {
  UIAttribute("Hotfix/ShopWindow"),
  field("Credit", Label, TransformPath("Credit")),
  field("Offers", Transform, TransformPath("Offers")),
  field("Buy", Button, TransformPath("Buy")),
})

ShopWindow.UILevel = UILevel.Pop

function ShopWindow:OnVmChange()
  local shop = self.ViewModel
  self.Binding:Bind(self.Credit, shop.Credit, function(credit) return "Credit " .. credit end)
  self.Binding:BindViewList(of(OfferModel, OfferView), shop.Offers, self.Offers)
  self.Binding:BindCommand(self.Buy, function() shop:BuyFirst() end)
end

function ShopWindow:OnShow()
  View.OnShow(self)
  Log.Msg("The shop is open")
end
