"""What the content generators share: the palette, scene-file objects, interface
widgets and PNG images. Standard library only."""
