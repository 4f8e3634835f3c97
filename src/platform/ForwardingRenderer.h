/*
 * Passes every Renderer call unchanged to an owned inner renderer, so a wrapper derives from it
 * and overrides only the calls it changes.
 */
#pragma once
#include "platform/Renderer.h"
#include <memory>

namespace platform {

// A renderer that hands every call to another; a wrapper overrides only what it adds to.
class ForwardingRenderer : public Renderer {
public:
    // Takes ownership of the inner renderer. Every call dereferences inner_, so it must not be
    // null.
    explicit ForwardingRenderer(std::unique_ptr<Renderer> inner) : inner_(std::move(inner)) {}

    bool Start(const RendererConfig& c) override { return inner_->Start(c); }
    void Stop() override { inner_->Stop(); }
    bool Running() const override { return inner_->Running(); }
    bool Reset(const RendererConfig& c) override { return inner_->Reset(c); }
    void OutputSize(int& w, int& h) const override { inner_->OutputSize(w, h); }
    TextureId CreateTexture(int w, int h, const void* pixels, bool opaque) override {
        return inner_->CreateTexture(w, h, pixels, opaque);
    }
    void DestroyTexture(TextureId t) override { inner_->DestroyTexture(t); }
    bool SupportsBlend(uint32_t fx) const override { return inner_->SupportsBlend(fx); }
    void Clear(uint32_t color) override { inner_->Clear(color); }
    void SetClip(const DeviceRect& r) override { inner_->SetClip(r); }
    void Draw(const DrawBatch& b) override { inner_->Draw(b); }
    PresentResult Present() override { return inner_->Present(); }
    bool ReadPixels(std::vector<uint32_t>& pixels, int& w, int& h) override {
        return inner_->ReadPixels(pixels, w, h);
    }

protected:
    // Lets an override do its own work and then call through to the wrapped renderer.
    Renderer& inner() { return *inner_; }

private:
    std::unique_ptr<Renderer> inner_;
};

} // namespace platform
