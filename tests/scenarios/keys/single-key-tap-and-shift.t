# F is assigned the single key B: a tap gives B, with Shift held too, and the
# Shift around it passes.
record:
	<record code="70" type="1" repeat="1" name="F" group="B">
		<item code="66" state="0" delay="0" name="B" />
	</record>
type:
	tap f
	leftshift down
	tap f
	leftshift up
expect:
	b down
	b up
	leftshift down
	b down
	b up
	leftshift up
