ivview
