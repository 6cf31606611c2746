#pragma once

#include "map/MapLayer.h"

#include <array>
#include <cstddef>
#include <deque>
#include <iterator>
#include <stdexcept>
#include <string>

// One kind of element of every layer as one sequence, bottom layer first and each layer's in
// the order they were added: for counting and walking everything on the map. It refers to the
// model's own collections, and sees what they hold at each use.
template <typename Element> class LayeredElements {
public:
    using Layers = std::array<const std::deque<Element>*, kMapLayerCount>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = const Element*;
        using reference = const Element&;

        const_iterator(const Layers& layers, std::size_t layer) : layers(layers), layer(layer) {
            SkipEmptyLayers();
        }
        reference operator*() const { return (*layers[layer])[index]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            ++index;
            SkipEmptyLayers();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const {
            return layer == other.layer && index == other.index;
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        void SkipEmptyLayers() {
            while (layer < kMapLayerCount && index == layers[layer]->size()) {
                ++layer;
                index = 0;
            }
        }

        Layers layers;
        std::size_t layer;
        std::size_t index = 0;
    };

    explicit LayeredElements(const Layers& layers) : layers(layers) {}

    std::size_t size() const {
        std::size_t total = 0;
        for (const auto* layer : layers)
            total += layer->size();
        return total;
    }
    bool empty() const { return size() == 0; }
    const Element& operator[](std::size_t i) const {
        for (const auto* layer : layers) {
            if (i < layer->size())
                return (*layer)[i];
            i -= layer->size();
        }
        return (*layers.back())[i]; // past the end: as undefined as a deque's
    }
    const Element& at(std::size_t i) const {
        if (i >= size())
            throw std::out_of_range("No map element " + std::to_string(i));
        return (*this)[i];
    }
    const_iterator begin() const { return const_iterator(layers, 0); }
    const_iterator end() const { return const_iterator(layers, kMapLayerCount); }

private:
    Layers layers;
};
